// TEMPORARY stand-in state of the USER layer for the command tests (see fake_platform.cpp).
#pragma once

#include <cstdint>

extern std::int16_t FakeKeyState[256]; // what GetKeyState answers per virtual key
