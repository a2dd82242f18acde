#pragma once
// Permissions whose system dialog is played by the test, bot or desktop user.

#include "engine/device/Permissions.h"

#include <map>
#include <vector>

namespace omb::device {

class SimPermissions final : public Permissions {
public:
    // What the "system dialog" does with a request: answer at the next Pump(), or wait for
    // Answer() (the dialog stays open).
    enum class Policy { Grant, Deny, Wait };

    SimPermissions() = default;
    ~SimPermissions() override;

    void SetStatus(Permission permission, PermissionStatus status) { status_[permission] = status; }
    void SetPolicy(Permission permission, Policy policy) { policy_[permission] = policy; }

    PermissionStatus Status(Permission permission) const override;
    std::unique_ptr<PermissionRequest> Request(Permission permission,
                                               std::function<void(PermissionStatus)> answered) override;

    // Answers the requests that the policies answer by themselves.
    void Pump();
    // The player answers every open dialog for `permission`.
    void Answer(Permission permission, bool grant);

    int RequestCount(Permission permission) const;
    std::size_t OpenDialogs() const;

    struct Open;

private:
    void Resolve(const std::shared_ptr<Open>& open, PermissionStatus status);

    std::map<Permission, PermissionStatus> status_;
    std::map<Permission, Policy> policy_;
    std::map<Permission, int> requests_;
    std::vector<std::shared_ptr<Open>> open_;
};

}  // namespace omb::device
