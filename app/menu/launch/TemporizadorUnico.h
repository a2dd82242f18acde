#pragma once
// One pending timer: scheduling cancels the one already pending, so at most one is ever waiting.

#include <functional>

#include "engine/scene/Component.h"

namespace omb {

class TemporizadorUnico : public Component {
public:
    void Programar(double segundos, std::function<void()> accion) {
        StopAllTasks();
        StartTask(Esperar(segundos, std::move(accion)));
    }
    void Cancelar() { StopAllTasks(); }
    bool Pendiente() const { return RunningTasks() > 0; }

private:
    static Task<> Esperar(double segundos, std::function<void()> accion) {
        co_await WaitSeconds(segundos);
        accion();
    }
};

}  // namespace omb
