#pragma once
// The device services the game scene plays through: video, sounds and vibration. The app provides
// its platform ones as app services; without them (headless runs, the bots) the scene uses the
// simulated ones below, which play nothing but take the time a clip lasts.

#include <QString>
#include <string>
#include <vector>

#include "app/content/model/ContentRecords.h"

namespace omb::juego {

class ReproductorVideo {
public:
    virtual ~ReproductorVideo() = default;
    virtual void Preparar(const Video& clip) = 0;
    virtual bool Preparado() const = 0;
    virtual void Reproducir() = 0;
    // The prepared clip's length in seconds.
    virtual double Duracion() const = 0;
    virtual void Detener() = 0;
};

class Sonidos {
public:
    virtual ~Sonidos() = default;
    virtual void Reproducir(const std::string& clip) = 0;
    // At a pitch (1 as recorded, 0.5 an octave down); a player that cannot change it plays the
    // clip as recorded.
    virtual void Reproducir(const std::string& clip, float tono) {
        (void)tono;
        Reproducir(clip);
    }
    virtual bool Sonando() const = 0;
};

class Vibracion {
public:
    virtual ~Vibracion() = default;
    virtual void Vibrar() = 0;
};

// Headless: a clip is prepared at once and lasts `duracion` seconds (measured on the app clock by
// whoever waits for it). Counts what it was asked, for diagnostics.
class VideoSimulado final : public ReproductorVideo {
public:
    explicit VideoSimulado(double duracion = 6.0) : duracion_(duracion) {}
    void Preparar(const Video& clip) override {
        preparado_ = !clip.IsEmpty();
        ultimo = clip.Entry();
    }
    bool Preparado() const override { return preparado_; }
    void Reproducir() override { ++reproducidos; }
    double Duracion() const override { return duracion_; }
    void Detener() override { preparado_ = false; }
    int reproducidos = 0;
    std::string ultimo;

private:
    double duracion_;
    bool preparado_ = false;
};

class SonidosSimulados final : public Sonidos {
public:
    void Reproducir(const std::string& clip) override { Reproducir(clip, 1.0f); }
    void Reproducir(const std::string& clip, float tono) override {
        ultimos.push_back(clip);
        tonos.push_back(tono);
    }
    bool Sonando() const override { return false; }
    std::vector<std::string> ultimos;
    std::vector<float> tonos;  // each clip's pitch
};

class VibracionSimulada final : public Vibracion {
public:
    void Vibrar() override { ++veces; }
    int veces = 0;
};

}  // namespace omb::juego
