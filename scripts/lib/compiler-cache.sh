# The compiler cache's settings for every build of this checkout. Source it
# after setting `root`.

# Entries keyed on paths inside the checkout, so that another clone of the
# repository (CI's) finds what this one compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
# With debug information ccache also keys on the build folder, which differs
# between clones; the objects do not depend on it beyond the recorded folder.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# The plain, sanitized, fuzzing, thread-checking and Clang builds together are
# more than the default 5 GB; evicting one to make room for another is a cold
# build.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
