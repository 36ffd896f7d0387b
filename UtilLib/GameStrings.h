#pragma once
// C strings of the shell heap (zApp::malloc / zApp::free) and their trimming. White space is
// blank, tab, line feed, vertical tab, form feed and carriage return, whatever the locale.

// A new copy on the shell heap; null for a null or empty text.
char* duplicateString(const char* text);
// Removes trailing white space in place; answers the text (null and empty as they are).
char* trimRight(char* text);
// Removes leading white space in place by moving the rest to the front.
char* trimLeft(char* text);
