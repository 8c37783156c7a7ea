# phone-book-descriptor.awk LAYOUT: the descriptor that heads a phone book of that
# layout, CR LF line ends. A layout file holds, one a line ("#" lines are remarks):
#   field LENGTH NAME        the fields in entry order
#   name FIELD SEP FIELD     the shown name: first part, separator, second part (0: none)
#   columns FIELD FIELD      the two list columns (0: not shown)
#   group TITLE FIELD...     a group of the entry screen and the fields it shows
function line(text) { printf "%s\r\n", text }
function offsetOf(field) { return field > 0 ? offset[field] : -1 }
BEGIN { total = 0 }
/^#/ || NF == 0 { next }
$1 == "field" {
    count++
    length_[count] = $2
    offset[count] = total
    total += $2 + 1
    name_ = $0
    sub(/^field[ \t]+[0-9]+[ \t]+/, "", name_)
    fieldName[count] = name_
    next
}
$1 == "name" { first = $2; separator = $3; second = $4; next }
$1 == "columns" { column1 = $2; column2 = $3; next }
$1 == "group" {
    groups++
    groupTitle[groups] = $2
    groupFields[groups] = NF - 2
    for (i = 3; i <= NF; i++) groupField[groups, i - 2] = $i
    next
}
{ print FILENAME ": unknown line: " $0 > "/dev/stderr"; failed = 1; exit 1 }
END {
    if (failed) exit 1
    if (total > 275) { print FILENAME ": the fields take " total " bytes, more than 275" > "/dev/stderr"; exit 1 }
    line("QUILD COMPANY RONDELLA DATA FILE")
    line(count)
    for (i = 1; i <= count; i++) line(length_[i] " " fieldName[i])
    # the first way of showing a name is the one the programs use; four more follow
    line(5)
    line(offsetOf(first) " " separator " " offsetOf(second) " , 0")
    line(offsetOf(second) " " separator " " offsetOf(first) " , 1")
    line(offsetOf(first) " , -1 , 2")
    line(offsetOf(second) " , -1 , 3")
    line(offsetOf(first) " " separator " " offsetOf(second) " , 4")
    line(5)
    line(offsetOf(column1))
    line(offsetOf(column2))
    line(-1)
    line(-1)
    line(-1)
    line(groups)
    for (g = 1; g <= groups; g++) {
        line(substr(groupTitle[g], 1, 19))
        rows = int((groupFields[g] + 3) / 4)
        line(rows)
        # a row: four fields as number, "F", length (unused: 0 - 0), then its screen line
        for (r = 0; r < rows; r++) {
            text = ""
            for (k = 1; k <= 4; k++) {
                f = groupField[g, r * 4 + k]
                text = text (f ? f " F " length_[f] : "0 - 0") " "
            }
            line(text (r + 1))
        }
    }
}
