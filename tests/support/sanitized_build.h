// True in the AddressSanitizer build, whose tests run a fraction of the inputs of
// their large loops to stay within the time one test may take.
#pragma once

namespace quorvane::test {

// gcc defines __SANITIZE_ADDRESS__; clang answers __has_feature instead.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

// n in the normal build, n / divisor (at least 1) under the sanitizers.
inline constexpr int scaled(int n, int divisor) {
  return kSanitizedBuild ? (n / divisor > 0 ? n / divisor : 1) : n;
}

}  // namespace quorvane::test
