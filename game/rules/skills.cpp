/*
 * Turns skill points into game stats and clamps hand-edited skills to what a skill frame could
 * hold.
 */
#include "game/rules/skills.h"

#include <algorithm>
#include <cmath>

Tstats statsFromSkills(const Skills &skills)
{
    Tstats s;
    s.mana = skills.spel;
    // spd 50 gives speed 2.0, and the 10 minimum gives 0.4.
    s.speed = skills.spd * 2 / 50.0;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    s.resist = int(std::nearbyint(skills.odl / 50.0)) - 1;
    s.life = skills.ziv + skills.odl / 2;
    return s;
}

Skills withinFrameLimits(const Skills &skills)
{
    Skills out = skills;
    // 250 - 40 = 210 points may go above the minimums, handed out in frame order.
    int left = skillrules::total - 4 * skillrules::minimum;
    for (int *skill : {&out.ziv, &out.spel, &out.spd, &out.odl}) {
        *skill = std::clamp(*skill, skillrules::minimum, skillrules::minimum + left);
        left -= *skill - skillrules::minimum;
    }
    return out;
}
