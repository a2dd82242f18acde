#pragma once
// Serves node pictures (ui::Sprite) to QML Image items as "image://<provider>/<key>". One table per
// bridge: keys are handed out per picture and never reused, and the table only watches the
// pictures (the nodes own them), so a dropped picture is freed at once. Qt may ask for an image
// from its loader thread, hence the lock.

#include <QQuickImageProvider>
#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/ui/Node.h"

namespace omb {

class SpriteTable {
public:
    // The key of a picture: the same for as long as that picture lives.
    std::uint64_t KeyOf(const ui::Sprite& sprite);
    // The picture of a key, or a null image when it is unknown or gone.
    QImage Get(std::uint64_t key) const;
    std::size_t Size() const;

private:
    struct Entry {
        std::uint64_t key;
        std::weak_ptr<const QImage> image;
    };
    void PruneLocked();

    mutable std::mutex mutex_;
    std::unordered_map<const QImage*, Entry> byImage_;
    std::unordered_map<std::uint64_t, std::weak_ptr<const QImage>> byKey_;
    std::uint64_t nextKey_ = 1;
    std::size_t pruneAt_ = 64;
};

class SpriteProvider final : public QQuickImageProvider {
public:
    explicit SpriteProvider(std::shared_ptr<SpriteTable> table);
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    std::shared_ptr<SpriteTable> table_;
};

}  // namespace omb
