# sample-phone-book.awk -v count=N: the entries of the sample book (the fields of
# diskette/address.layout, one a line, CR LF), made of the invented names below; the
# same every run. A name written "SHOWN=PLAIN" is shown in code page 437 and spelt
# PLAIN in e-mail addresses. The numbers are from the 555-01xx block kept for fiction,
# the addresses at the example domains.
# A multiplier small enough that every product is exact in awk's doubles, so every
# awk makes the same book.
function pick(n) {
    seed = (seed * 16807) % 2147483647
    return int(seed / 1024) % n + 1
}
function shown(name) { sub(/=.*/, "", name); return name }
function plain(name) { if (name ~ /=/) sub(/.*=/, "", name); return tolower(name) }
function line(text) { printf "%s\r\n", text }
function number(area) { return sprintf("(%d) 555-01%02d", area, pick(100) - 1) }
BEGIN {
    seed = 20261220
    n = split("Smith Smithers Goldsmith Abernathy Ashcombe Baldridge Brightwater " \
              "Br\201ckner=Brueckner Castellane Corrigan Dalberg Ellery Fairweather Feldmann " \
              "Garroway Halvorsen Hartwell Ib\240\244ez=Ibanez Jessop Kettering Lindqvist " \
              "L\224vgren=Lovgren Marchetti Mercer Nakamura Northcott Oakhurst Pemberton " \
              "Quillan Ravenscroft Renard Sandoval S\224derberg=Soderberg Thistlewood " \
              "Underhill Vance Whitlock Yarborough Zeller M\201ller=Mueller Okonkwo Petrov " \
              "Achterberg Bellweather Coldwell Drummond", lastNames, " ")
    m = split("Anna Arthur Beatrix Bruno Camille Conrad Dora Edmund Elena Felix Greta Hugo " \
              "Ingrid Ivo Jana Jonas Klara Lars Lena Malik Mara Nils Nora Otto Pia Quentin " \
              "Rosa Rufus Sofia Tobias Ursula Viktor Wanda Xavier Yara Zeno Jos\202=Jose " \
              "Zo\211=Zoe Bj\224rn=Bjorn Ren\202e=Renee", firstNames, " ")
    streets = split("Mill Lane|Harbour Road|Oak Street|Station Road|Lake View|Orchard Way|" \
                    "Chapel Row|Willow Close|Market Square|Juniper Drive|Foundry Walk|" \
                    "Kestrel Avenue|Copper Beech Road|Tannery Lane|Lantern Street", street, "|")
    places = split("Easthaven IL 627|Millbrook OR 972|Northwick TX 733|Larkfield WI 537|" \
                   "Stonebridge MA 021|Redwater CO 802|Glenmoor VT 054|Fairhaven WA 981|" \
                   "Oakridge GA 303|Westmere MN 554|Hollowell OH 432|Brightmouth ME 041", place, "|")
    firms = split("|||Brightwater Mills|Kestrel Freight|Oakhurst Bakery|Lantern Press|" \
                  "Juniper Clinic|Copperline Tools|Northcott & Sons|Harbour Insurance|" \
                  "Millbrook School|Redwater Garage|Glenmoor Dairy|Foundry Theatre", firm, "|")
    countries = split("USA|USA|USA|USA|Canada|UK|Germany|Sweden", country, "|")
    domains = split("example.com|example.org|example.net", domain, "|")
    made = 0
    while (made < count) {
        last = lastNames[pick(n)]
        first = firstNames[pick(m)]
        if ((last, first) in seen) continue
        seen[last, first] = 1
        made++
        split(place[pick(places)], p, " ")
        area = 200 + pick(780)
        line(shown(last))
        line(shown(first))
        line(firm[pick(firms)])
        line(pick(899) + 1 " " street[pick(streets)])
        line(p[1])
        line(p[2])
        line(sprintf("%s%02d", p[3], pick(100) - 1))
        line(country[pick(countries)])
        line(number(area))
        line(pick(4) == 1 ? "" : number(area + 1))
        line(pick(5) == 1 ? "" : plain(first) "." plain(last) "@" domain[pick(domains)])
        line(pick(3) == 1 ? "" : sprintf("%02d/%02d/%d", pick(12), pick(28), 1940 + pick(65)))
    }
}
