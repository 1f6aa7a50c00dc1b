// Precompiled for test programs that do not use Qt.
#pragma once
#include "std.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
