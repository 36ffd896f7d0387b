#pragma once
// A place that jumps and starts name; goes on at once.
#include "zAnimStep.h"

class zStepLabel : public zAnimStep {
public:
    explicit zStepLabel(const zString& label);

    zString getLabel() override;

private:
    zString m_label;
};
