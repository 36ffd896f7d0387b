/*
 * Passes a simulation's report lines and progress text to two optional controls.
 */
#include "zControlReport.h"

#include "zListBox.h"

void zControlReport::addLine(const zString& line) {
    if (list_)
        list_->add(line);
}

void zControlReport::setProgress(const zString& text) {
    if (progress_)
        progress_->setText(text);
}
