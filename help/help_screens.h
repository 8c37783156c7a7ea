// HELP's two screens: the menu of topics and a topic's text, paged.
#pragma once

#include "dos/key_codes.h"
#include "help/help_file.h"
#include "help/text_pager.h"
#include "textui/menu_list.h"

// Rows of text inside the topic frame.
constexpr int topicPageLines = 19;

// A topic's menu row: " title . . . . F1 ", 44 characters as the selector's rows are.
void formatTopicItem(char (&item)[menuTextSize], const char* title, int functionKey);

// The topics menu: a spacer, a row per topic bound to F1, F2, ..., the Leave row
// (F10) and a spacer.
void buildTopicsMenu(const HelpFile& file, MenuList& menu);

// The whole screen with its title row; records homeWindow (rows 2-25).
void drawHelpScreen();

// Draws the topics screen and runs its menu until a choice: the topic's index, or -1
// for Esc, F10 or the Leave row. The highlight starts on the topic `highlighted`.
int chooseTopic(MenuList& menu, int highlighted);

// Draws the topic's page the pager stands at.
void drawTopicPage(const HelpFile& file, int topic, const TextPager& pager);

// Pages the topic until Esc (or F10) goes back to the topics.
void showTopic(const HelpFile& file, int topic);
