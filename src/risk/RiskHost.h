#pragma once
// The risk frames reach the main window through the open record.
#include "core/OpenRecord.h"
