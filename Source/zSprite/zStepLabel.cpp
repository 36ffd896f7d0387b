/*
 * Only supplies the name that label lookups need.
 */
#include "zStepLabel.h"

zStepLabel::zStepLabel(const zString& label) : m_label(label) {}

zString zStepLabel::getLabel() {
    return m_label;
}
