#pragma once
// Where a simulation or exact-odds run puts its report lines and its progress text, and how it
// learns that it should stop. The simulation dialog wraps its list box and progress control in
// one; the tools print the lines. Every call comes on the thread that runs the report.
class zString;

class zSimulationReport {
public:
    virtual ~zSimulationReport() = default;
    // One report line, added at the end.
    virtual void addLine(const zString& line) = 0;
    // The progress text: "%i%%" while running, "100%" at the end.
    virtual void setProgress(const zString& text) = 0;
    // Called at every progress step and every kPumpInterval spins or visits, so that a window
    // can handle its messages; false stops the run, whose report then covers what was done.
    virtual bool keepRunning() { return true; }

    static constexpr long kPumpInterval = 4096;
};
