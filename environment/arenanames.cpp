#include "environment/arenanames.h"

std::vector<NeededName> arenaNames(const EnvHeader &header, const ArenaNeeds &needs)
{
    using L = NeededName::List;
    std::vector<NeededName> names{{L::images, header.back, envkey::back}};
    if (needs.bulletTime)
        names.push_back({L::images, arenanames::bulletLabel, QString()});
    if (needs.finishers) {
        names.push_back({L::images, arenanames::finisher, QString()});
        names.push_back({L::images, arenanames::finisherTrail, QString()});
    }
    return names;
}

std::vector<NeededName> objectNames(const EnvObject &object)
{
    using L = NeededName::List;
    const EnvSprite &s = object.sprite;
    const Material material = materialFromFile(s.material);
    std::vector<NeededName> names;
    if (material == Material::water)
        names.push_back({L::images, arenanames::splash, QString()});
    // A pool's hit sound is played only when present; intangible objects are never struck.
    if (!s.onhit.isEmpty() && material != Material::intangible && material != Material::water)
        names.push_back({L::sounds, s.onhit, envkey::onhit});
    if (material == Material::destructible) {
        if (!s.onbrake.isEmpty())
            names.push_back({L::sounds, s.onbrake, envkey::onbrake});
        // Even an empty name: a destructible object cannot burst into nothing.
        names.push_back({L::images, s.gibs, envkey::gibs});
    }
    names.push_back({L::images, s.image, envkey::image});
    if (const auto &f = object.funct) {
        if (!f->img.isEmpty())
            names.push_back({L::images, f->img, envkey::img});
        if (!f->snd.isEmpty())
            names.push_back({L::sounds, f->snd, envkey::snd});
        // A function that launches finishers leaves their trail.
        const bool launches = f->active != 0 && f->fire != 0 && !f->img.isEmpty();
        if (launches && attackKindFromFile(f->atack) == AttackKind::finisher)
            names.push_back({L::images, arenanames::finisherTrail, QString()});
    }
    return names;
}

std::vector<NeededName> optionalNames()
{
    return {{NeededName::List::images, arenanames::deathSign, QString()}};
}
