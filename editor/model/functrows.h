#pragma once

#include "environment/envfile.h"

#include <QString>

// The panel's function list: 23 rows, each one value of a marker, in the order the panel shows
// them. The program uses the rows by position; the names are labels.
namespace functrows {

constexpr int count = 23;

const QString &name(int row);
// What the row's value does and its unit, in Slovak, for the panel's tool tip.
const QString &tip(int row);
// The cell's text: an integer in decimal; img and snd as they are.
QString cell(const EnvFunct &values, int row);
// img and snd take the text; every other row must hold an integer (surrounding blanks allowed)
// or Error names the value and the row, leaving values unchanged.
void setCell(EnvFunct &values, int row, const QString &text);

} // namespace functrows
