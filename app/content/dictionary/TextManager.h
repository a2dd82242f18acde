#pragma once
// `TextManager`: sits on a screen text and shows the dictionary's text of its `textKey`, with every
// "[]" turned into a line break. Shown when the text first becomes active and again whenever the
// dictionary asks (a language change or a merged file).

#include <QString>

#include "engine/scene/Component.h"

namespace omb {

class TextManager : public Component {
public:
    explicit TextManager(QString key = {}) : textKey(std::move(key)) {}

    QString textKey;

    // Puts the text of `textKey` on the text node of this object.
    void SetText();
    // The lookup all code uses for texts it sets itself; "WrongKey" while the app has no dictionary.
    static QString SetText(const App& app, const QString& key);
    // "[]" stands for a line break in language files.
    static QString WithLineBreaks(QString text);

protected:
    void Start() override { SetText(); }
};

}  // namespace omb
