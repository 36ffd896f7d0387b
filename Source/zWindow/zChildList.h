#pragma once
// A visitor of child windows (zWindow::enumChildren). The window it is handed is a temporary
// wrapper; a visitor that needs the real object asks zWindow::findWindow for its handle.
class zWindow;

class zChildList {
public:
    virtual ~zChildList() = default;
    // Answers true to stop the walk.
    virtual bool visit(zWindow* child, int controlId) = 0;
};
