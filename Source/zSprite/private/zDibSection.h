#pragma once
// The device-independent section behind a memory image: made on a reference context (the
// given graphics' own, or an information context of the display that lives only for the
// call), selected into a new memory context, and handed with its description to the image's
// graphics, which owns all three from then on.
struct SYSTEM_INFO_STRUCT;
class zGraphics;

namespace zDibSection {

// info: a 40-byte header with its colour table, from zApp::malloc; it is owned by graphics
// on success and freed on failure. Answers the section's bits; throws zError
// "Failed to create DI Bitmap" (value: the platform's error code) when none can be made.
void* attach(zGraphics* compatible, void* info, zGraphics& graphics);

} // namespace zDibSection
