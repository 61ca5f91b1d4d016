# Sourced by the source checks that read given folders: sets `folders` to
# the arguments, or to src and benchmarks (those that exist) without any,
# and exits naming a given folder that is not there. Run from the root.
if [ $# -gt 0 ]; then
    folders=("$@")
else
    folders=()
    for folder in src benchmarks; do
        [ -d "$folder" ] && folders+=("$folder")
    done
fi
for folder in "${folders[@]}"; do
    if [ ! -d "$folder" ]; then
        echo "$folder: no such folder" >&2
        exit 1
    fi
done

# Sets `product` to the product sources (.h, .cpp) of the folders: not in
# tests, testing or fuzz folders, src/libs/testsupport or benchmarks.
product_sources() {
    mapfile -d '' product < <(find "${folders[@]}" \( -name tests -o -name testing -o -name fuzz \
        -o -path src/libs/testsupport -o -path 'src/libs/testsupport/*' -o -path benchmarks \
        -o -path 'benchmarks/*' \) -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print0 \
        | sort -zu)
}
