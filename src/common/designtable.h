// SPDX-FileCopyrightText: 2026 The Taufwerk developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>

// A design table holds one row per control of a window, each row at the
// index of its control's enumerator, so a row is found by its control alone.
template <typename Row, std::size_t Count>
constexpr bool rowsStandAtTheirControls(const std::array<Row, Count> &rows)
{
    for (std::size_t i = 0; i < Count; ++i)
        if (std::size_t(rows[i].control) != i)
            return false;
    return true;
}
