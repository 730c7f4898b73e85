#pragma once
// The screens' text lookup: the key's text in the current language, the key itself when
// there is no text or no settings manager yet.
#include <string>
#include <string_view>

std::u16string LocalizedText(std::u16string_view key);
