/*
 * Looks up a key in the app's shared dictionary, turns each "[]" into a line break and puts the
 * result on the object's text node.
 */
#include "app/content/dictionary/TextManager.h"

#include "app/content/dictionary/DictionaryManager.h"
#include "engine/scene/App.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Node.h"

namespace omb {

QString TextManager::WithLineBreaks(QString text) { return text.replace(QStringLiteral("[]"), QStringLiteral("\n")); }

QString TextManager::SetText(const App& app, const QString& key) {
    const auto* dictionary = DictionaryManager::dictionaryInstance(app);
    if (!dictionary) return QStringLiteral("WrongKey");
    return WithLineBreaks(dictionary->GetTextValue(key));
}

void TextManager::SetText() {
    auto* text = gameObject().GetComponent<ui::Text>();
    // An object without a text node is left alone, without a lookup.
    if (!text) return;
    text->SetText(SetText(app(), textKey));
}

}  // namespace omb
