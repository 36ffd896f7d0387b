#pragma once
// The text the about box's credits scroll: the title, the rights and trademark notices, and
// the people of each role, one a line, indented by a tab.
const char* creditsText();
