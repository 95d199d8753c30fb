#include "RequestLane.h"

#include "RequestPaths.h"

RequestLane::Lane RequestLane::of(const std::string& method, const std::string& path)
{
    return method == "POST" && path == RequestPaths::kLogin ? PasswordCheck : General;
}
