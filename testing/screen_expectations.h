// Checks of a whole screen as the tests see it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen.h"
#include "testing/expected_screens.h"

// Rows 1 to rows.size() read `rows` (trailing blanks ignored); every row
// after them is blank.
testing::AssertionResult screenShows(const Screen& screen, const std::vector<std::string>& rows);
// The cursor stands at row, column.
testing::AssertionResult cursorAt(const Screen& screen, int row, int column);
