/*
 * Turns a stored or typed number into a Strength, sending anything outside 1..3 to a person, and
 * gives display names. A person gets an empty name, so playerName returns empty for it.
 */
#include "game/rules/ai/strength.h"

namespace strength {

Strength fromNumber(int number)
{
    return number >= lowest && number <= highest ? Strength(number) : Strength::person;
}

QString name(Strength s)
{
    switch (s) {
    case Strength::easy:
        return QStringLiteral("Ľahký");
    case Strength::medium:
        return QStringLiteral("Stredný");
    case Strength::hard:
        return QStringLiteral("Ťažký");
    case Strength::person:
        break;
    }
    return QString();
}

QString playerName(Strength s)
{
    return s == Strength::person ? QString() : QStringLiteral("Počítač (%1)").arg(name(s));
}

} // namespace strength
