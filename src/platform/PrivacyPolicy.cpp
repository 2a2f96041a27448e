/*
 * Passes the configured privacy address to UrlOpener and returns its result.
 */
#include "platform/PrivacyPolicy.h"

#include "platform/PlatformSettings.h"
#include "platform/UrlOpener.h"

bool PrivacyPolicy::Open() { return UrlOpener::Open(PlatformSettings::Get().privacyPolicy); }
