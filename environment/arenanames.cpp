#include "environment/arenanames.h"

std::vector<NeededName> arenaNames(const EnvHeader &header, const ArenaNeeds &needs)
{
    using L = NeededName::List;
    using W = NeededName::When;
    std::vector<NeededName> names{{L::images, header.back, envkey::back, W::arena}};
    // The label is built with the rest of the arena, so its absence is the environment's.
    if (needs.bulletTime)
        names.push_back({L::images, arenanames::bulletLabel, QString(), W::arena});
    // The players' finishers are made after the players, each looked up as it is made.
    if (needs.finishers)
        names.push_back({L::images, arenanames::finisher, QString(), W::laterStep});
    if (needs.finishers && needs.flightTrail)
        names.push_back({L::images, arenanames::finisherTrail, QString(), W::match});
    return names;
}

std::vector<NeededName> objectNames(const EnvObject &object)
{
    using L = NeededName::List;
    using W = NeededName::When;
    const EnvSprite &s = object.sprite;
    const Material material = materialFromFile(s.material);
    std::vector<NeededName> names;
    if (material == Material::water)
        names.push_back({L::images, arenanames::splash, QString(), W::arena});
    // A pool's hit sound is played only when present; intangible objects are never struck.
    if (!s.onhit.isEmpty() && material != Material::intangible && material != Material::water)
        names.push_back({L::sounds, s.onhit, envkey::onhit, W::arena});
    if (material == Material::destructible) {
        if (!s.onbrake.isEmpty())
            names.push_back({L::sounds, s.onbrake, envkey::onbrake, W::arena});
        // Even an empty name: a destructible object cannot burst into nothing.
        names.push_back({L::images, s.gibs, envkey::gibs, W::arena});
    }
    names.push_back({L::images, s.image, envkey::image, W::arena});
    if (const auto &f = object.funct) {
        if (!f->img.isEmpty())
            names.push_back({L::images, f->img, envkey::img, W::arena});
        if (!f->snd.isEmpty())
            names.push_back({L::sounds, f->snd, envkey::snd, W::arena});
        // A function that launches finishers: they leave their trail as they fly.
        const bool launches = f->active != 0 && f->fire != 0 && !f->img.isEmpty();
        if (launches && attackKindFromFile(f->atack) == AttackKind::finisher)
            names.push_back({L::images, arenanames::finisherTrail, QString(), W::match});
    }
    return names;
}

std::vector<NeededName> optionalNames()
{
    return {{NeededName::List::images, arenanames::deathSign, QString(), NeededName::When::arena}};
}
