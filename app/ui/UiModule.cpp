#include "app/ui/UiModule.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QQmlComponent>
#include <QQmlEngine>
#include <memory>

// The module's QML types register when this file is linked (the module has no plugin).
extern void qml_register_types_Ombravela_Ui();

namespace omb::app {

QStringList LoadUiFonts() {
    QStringList families;
    QDirIterator it(QStringLiteral(":/qt/qml/Ombravela/Ui/fonts"), QDir::Files);
    while (it.hasNext()) {
        const int id = QFontDatabase::addApplicationFont(it.next());
        if (id < 0) continue;
        for (const QString& family : QFontDatabase::applicationFontFamilies(id))
            if (!families.contains(family)) families << family;
    }
    return families;
}

void UseUiModule(QQmlEngine& engine) {
    volatile auto linkTypes = &qml_register_types_Ombravela_Ui;
    (void)linkTypes;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

void SetUiMotion(QQmlEngine& engine, bool on) {
    UseUiModule(engine);
    // The singleton lives in the engine; setting it from QML reaches the instance views use.
    QQmlComponent setter(&engine);
    setter.setData(QByteArray("import QtQml\nimport Ombravela.Ui\nQtObject { Component.onCompleted: Theme.motion = ") +
                       (on ? "true" : "false") + " }",
                   QUrl());
    std::unique_ptr<QObject> done(setter.create());
}

}  // namespace omb::app
