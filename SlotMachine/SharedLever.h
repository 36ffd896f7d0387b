#pragma once
// The cabinet's lever: one definition shared by every machine. Each cabinet copy of a
// machine's sprite list ends with a pointer to it (never a copy), and the cabinet view sets
// and clears its disabled flag like any other.
class zSpriteDef;

zSpriteDef* sharedLeverDef();
