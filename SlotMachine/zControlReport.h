#pragma once
// A simulation report into the shell's controls: lines added at the end of a list box, the
// progress text set on a control. Either may be null. Whether the run goes on is asked of
// keepGoing when one is given (the simulation dialog pumps its messages there).
#include <functional>

#include "zSimulationReport.h"

class zControl;
class zListBox;

class zControlReport : public zSimulationReport {
public:
    zControlReport(zListBox* list, zControl* progress, std::function<bool()> keepGoing = {})
        : list_(list), progress_(progress), keepGoing_(std::move(keepGoing)) {}

    void addLine(const zString& line) override;
    void setProgress(const zString& text) override;
    bool keepRunning() override { return !keepGoing_ || keepGoing_(); }

private:
    zListBox* list_;
    zControl* progress_;
    std::function<bool()> keepGoing_;
};
