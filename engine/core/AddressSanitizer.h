#pragma once

// 1 when AddressSanitizer instruments this build. Pools of our own step aside then, so that its
// checks see every block the libraries ask for.
#if defined(__SANITIZE_ADDRESS__)
#define RAGMERGE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RAGMERGE_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef RAGMERGE_ADDRESS_SANITIZER
#define RAGMERGE_ADDRESS_SANITIZER 0
#endif
