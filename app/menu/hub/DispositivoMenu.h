#pragma once
// The device facilities the menu needs beyond engine/device: keeping the screen on, and whether
// there is any network at all. An app service (App::TryGet<DispositivoMenu>()); a menu without
// one keeps nothing on and assumes a network. Addresses open through device::UrlOpener.

namespace omb {

class Log;

class DispositivoMenu {
public:
    virtual ~DispositivoMenu() = default;
    // Keeps the screen from dimming or locking while the app is in front.
    virtual void MantenerPantallaEncendida(bool encendida) = 0;
    // False only when the device reports no network reachability at all.
    virtual bool HayRed() const = 0;
};

// Qt's reachability (QNetworkInformation). Keeping the screen on has no Qt API; this one only
// remembers the wish (phones get it from the platform layer's window flags).
class DispositivoMenuQt final : public DispositivoMenu {
public:
    explicit DispositivoMenuQt(Log& log);
    void MantenerPantallaEncendida(bool encendida) override { pantallaEncendida_ = encendida; }
    bool HayRed() const override;
    bool PantallaEncendida() const { return pantallaEncendida_; }

private:
    bool pantallaEncendida_ = false;
};

}  // namespace omb
