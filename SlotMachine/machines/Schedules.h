#pragma once
// The rule texts of the single-line pay schedules and of the multi-line machines' own line
// schedules (see PaySchedule.h for the notation). Machines that pay alike share a text.
namespace schedules {

extern const char kPUFR2CM[];
extern const char kPUFR3CM[];
extern const char kPUFR5CM[];
extern const char kTAFR3CM[]; // also TAFR2CM
extern const char kBMHP3CM[]; // also BMHP2CM
extern const char kSKYE2CM[];
extern const char kSKYE3CM[];
extern const char kTMBL2CM[];
extern const char kTMBL3CM[];
extern const char kWHRL3CM[]; // also WHRL2CM
extern const char kJMBK2CM[];
extern const char kJMBK3CM[];
extern const char kWOPL3CM[]; // also VLFT2CM, VLFT3CM
extern const char kCOPL2CM[];
extern const char kLPLM3CM[]; // also SLP3CM
extern const char kLPLM5CM[];
extern const char kSLP5CM[];
extern const char kOPNQ3CM[];
extern const char kPB5CM[];
extern const char kDBO3CM[];
extern const char kDBO5CM[];
extern const char kQT1CM[];
extern const char kWQUD3CM[];
extern const char kLTL3CM[];
extern const char kFOXH2CM[];
extern const char kLNRW2CM[];
extern const char kLNRW3CM[];
extern const char kEMB72BP[];
extern const char kSPC3CM[];
extern const char kSCPD3CM[];

// Line schedules of the multi-line machines, used when the line's pay table pays nothing.
extern const char kSPC3LnLine[];
extern const char kCOPLLine[]; // COPL9Ln
extern const char kCOPL5LnLine[];
extern const char kPB5LnLine[];
extern const char kCCOP3LnLine[];
extern const char kBNZT3LnLine[];
extern const char kWWOP3LnLine[];

} // namespace schedules
