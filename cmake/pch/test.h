// Precompiled for test programs.
#pragma once
#include "qt.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
