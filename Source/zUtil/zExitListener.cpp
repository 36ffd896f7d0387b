/*
 * Joins and leaves the current application's exit list; without a current application both steps
 * are skipped.
 */
#include "zExitListener.h"

#include "zApp.h"

zExitListener::zExitListener() {
    if (zApp* app = zApp::getCurrentApp())
        app->addExit(this);
}

zExitListener::~zExitListener() {
    if (zApp* app = zApp::getCurrentApp())
        app->removeExit(this);
}

void zExitListener::onExit(bool) {
    delete this;
}
