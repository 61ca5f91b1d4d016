#pragma once

// Whether the machine the calibration program runs on, and the one it was
// built for, have 64-bit processors: their CPU architecture names (as
// QSysInfo gives them) contain "64". Each is worked out once.
bool isHost64Bit();
bool isBuild64Bit();
