#include "platform/core/images.h"

#include "platform/core/collection.h"
#include "platform/core/error.h"
#include "platform/core/paths.h"

void ImageList::loadFromFile(const QString &path)
{
    // Everything is read and built before the list changes, so a failure leaves it as it was;
    // entries still held elsewhere (a sprite, a preview) outlive the swap.
    std::vector<ImagePtr> loaded;
    QByteArray fingerprint;
    for (ImageRecord &r : readImageCollection(locateFile(path), &fingerprint))
        loaded.push_back(std::make_shared<const ImageEntry>(std::move(r.name), std::move(r.picture),
                                                            r.patternWidth, r.patternHeight,
                                                            r.transparent, r.colorKey));
    entries_.swap(loaded);
    fingerprint_ = fingerprint;
}

ImagePtr ImageList::tryFind(const QString &name) const
{
    // The empty name names nothing, although unnamed entries (the bullet-time pictures) exist.
    if (name.isEmpty())
        return nullptr;
    for (const ImagePtr &e : entries_)
        if (e && e->name().compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

ImagePtr ImageList::find(const QString &name) const
{
    if (ImagePtr e = tryFind(name))
        return e;
    throw Error(QStringLiteral("Image '%1' not found").arg(name));
}
