/*
 * Defines the interface's destructor out of line, giving its vtable one home.
 */
#include "MainWindowServices.h"

MainWindowServices::~MainWindowServices() = default;
