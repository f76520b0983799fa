# The product's identity, in one place. The compiled-in records, the
# executable's version resource, the Windows installer, the desktop entry,
# the metainfo and the Debian package all take their values from here.
set(ORVEL_PRODUCT_NAME "Orvel")
set(ORVEL_DESCRIPTION "${PROJECT_DESCRIPTION}")
# The description without the leading "<name> - ", capitalised: package
# synopses and summaries do not start with the package's own name.
string(REGEX REPLACE "^${ORVEL_PRODUCT_NAME} - " "" ORVEL_SUMMARY "${ORVEL_DESCRIPTION}")
string(SUBSTRING "${ORVEL_SUMMARY}" 0 1 first_letter)
string(SUBSTRING "${ORVEL_SUMMARY}" 1 -1 other_letters)
string(TOUPPER "${first_letter}" first_letter)
set(ORVEL_SUMMARY "${first_letter}${other_letters}")
set(ORVEL_PACKAGE_NAME "orvel-desktop")
# The publisher is the product name in lower case, as in the version resource.
string(TOLOWER "${ORVEL_PRODUCT_NAME}" ORVEL_COMPANY_NAME)
# The shell's own command and file name on every platform.
set(ORVEL_COMMAND "orvel")
# Home page: the maker's domain, which the identifier spells in reverse before
# its last label (com.orvel.chat -> orvel.com).
string(REPLACE "." ";" domain_labels "${ORVEL_IDENTIFIER}")
list(POP_BACK domain_labels)
list(REVERSE domain_labels)
list(JOIN domain_labels "." ORVEL_MAKER_DOMAIN)
set(ORVEL_HOMEPAGE "https://${ORVEL_MAKER_DOMAIN}/")
