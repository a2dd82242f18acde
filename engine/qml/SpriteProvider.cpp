/*
 * Hands node pictures to QML by number. KeyOf gives a picture a key that stays the same while that
 * picture lives, and a provider request turns the key back into the image. The table holds weak
 * pointers, so it keeps no picture alive, and a key whose picture has gone yields an empty image.
 * A mutex guards both maps because Qt may request images from another thread.
 */
#include "engine/qml/SpriteProvider.h"

namespace omb {

std::uint64_t SpriteTable::KeyOf(const ui::Sprite& sprite) {
    if (!sprite) return 0;
    std::lock_guard lock(mutex_);
    auto it = byImage_.find(sprite.get());
    if (it != byImage_.end()) {
        const auto& known = it->second.image;
        // Same address and same owner: the same picture. Otherwise the address was reused.
        if (!known.owner_before(sprite) && !sprite.owner_before(known)) return it->second.key;
        byKey_.erase(it->second.key);
        byImage_.erase(it);
    }
    if (byImage_.size() >= pruneAt_) PruneLocked();
    const std::uint64_t key = nextKey_++;
    byImage_.emplace(sprite.get(), Entry{key, sprite});
    byKey_.emplace(key, sprite);
    return key;
}

void SpriteTable::PruneLocked() {
    for (auto it = byImage_.begin(); it != byImage_.end();) {
        if (it->second.image.expired()) {
            byKey_.erase(it->second.key);
            it = byImage_.erase(it);
        } else {
            ++it;
        }
    }
    // With 100 live pictures the next sweep waits for 200 entries, with 10 it waits for 64, so
    // sweeps stay rare as the table grows.
    pruneAt_ = std::max<std::size_t>(64, byImage_.size() * 2);
}

QImage SpriteTable::Get(std::uint64_t key) const {
    std::lock_guard lock(mutex_);
    const auto it = byKey_.find(key);
    if (it == byKey_.end()) return {};
    const auto image = it->second.lock();
    return image ? *image : QImage();
}

std::size_t SpriteTable::Size() const {
    std::lock_guard lock(mutex_);
    return byImage_.size();
}

SpriteProvider::SpriteProvider(std::shared_ptr<SpriteTable> table)
    : QQuickImageProvider(QQuickImageProvider::Image), table_(std::move(table)) {}

QImage SpriteProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    bool ok = false;
    const std::uint64_t key = id.section('/', 0, 0).toULongLong(&ok);
    QImage image = ok ? table_->Get(key) : QImage();
    if (size) *size = image.size();
    // A 200 by 100 picture requested at 50 by 50 comes back as 50 by 25, while size still reports
    // 200 by 100.
    if (!image.isNull() && requestedSize.isValid() && !requestedSize.isEmpty() && requestedSize != image.size())
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

}  // namespace omb
