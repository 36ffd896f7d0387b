/*
 * Stores its text and number, which nothing here reads.
 */
#include "zStepLog.h"

zStepLog::zStepLog(const zString& text, int valueNumber)
    : m_text(text), m_valueNumber(valueNumber) {}
