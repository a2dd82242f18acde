#pragma once
// The few device facilities the menu needs: the system URL opener (web pages, tel: and chat
// links), keeping the screen on, and whether there is any network at all. An app service
// (App::Get<DispositivoMenu>()); a menu without one opens nothing and assumes a network.

#include <QString>
#include <memory>

namespace omb {

class Log;

class DispositivoMenu {
  public:
    virtual ~DispositivoMenu() = default;
    // Hands the address to the system browser or handler; false when nothing took it.
    virtual bool AbrirUrl(const QString& url) = 0;
    // Keeps the screen from dimming or locking while the app is in front.
    virtual void MantenerPantallaEncendida(bool encendida) = 0;
    // False only when the device reports no network reachability at all.
    virtual bool HayRed() const = 0;
};

// Qt's own facilities: QDesktopServices for addresses, QNetworkInformation for reachability.
// Keeping the screen on has no Qt API; this one only remembers the wish (phones get it from the
// platform layer's window flags).
class DispositivoMenuQt final : public DispositivoMenu {
  public:
    explicit DispositivoMenuQt(Log& log);
    bool AbrirUrl(const QString& url) override;
    void MantenerPantallaEncendida(bool encendida) override { pantallaEncendida_ = encendida; }
    bool HayRed() const override;
    bool PantallaEncendida() const { return pantallaEncendida_; }

  private:
    Log& log_;
    bool pantallaEncendida_ = false;
};

}  // namespace omb
