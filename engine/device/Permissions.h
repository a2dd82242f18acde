#pragma once
// Runtime permissions the game asks for (location and camera).

#include <functional>
#include <memory>
#include <string_view>

namespace omb::device {

enum class Permission { Location, Camera };
enum class PermissionStatus { NotAsked, Granted, Denied };

std::string_view PermissionName(Permission permission);
std::string_view PermissionStatusName(PermissionStatus status);

// The pending answer of a request; destroying it means the callback is never called.
class PermissionRequest {
public:
    virtual ~PermissionRequest() = default;
    virtual bool Answered() const = 0;
};

class Permissions {
public:
    virtual ~Permissions() = default;
    virtual PermissionStatus Status(Permission permission) const = 0;
    // Asks the system (the player may see a dialog). `answered` is called later, never from
    // inside this call; it may be empty when the caller only looks at Status() afterwards.
    [[nodiscard]] virtual std::unique_ptr<PermissionRequest> Request(
        Permission permission, std::function<void(PermissionStatus)> answered) = 0;
};

}  // namespace omb::device
