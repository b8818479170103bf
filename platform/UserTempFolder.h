// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The folder for the programs' temporary movie copies: one that only this user can write,
// so nobody else can plant a link under a name the programs use. Created when missing
// (mode 0700); returned with a trailing separator, or empty with the reason.
QString UserTempFolder(QString* error = nullptr);
