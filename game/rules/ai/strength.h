#pragma once

#include <QString>

// Who steers a player: a person at the keyboard, or the computer at one of three strengths. The
// number is what zarkul.ini keeps (pocitac=0..3) and what zk3-sim takes after --ai1 / --ai2.
enum class Strength { person = 0, easy = 1, medium = 2, hard = 3 };

namespace strength {
constexpr int lowest = 1;  // "Ľahký"
constexpr int highest = 3; // "Ťažký"

// A number as read from a file or a command line: 1..3 a strength, anything else a person.
Strength fromNumber(int number);
// "Ľahký", "Stredný", "Ťažký"; empty for a person.
QString name(Strength s);
// What the name field shows while the computer steers: "Počítač (Ťažký)".
QString playerName(Strength s);
} // namespace strength
