# Sourced by test.sh --fuzz. Builds the fuzz targets with clang in build-fuzz/ and runs
# each for a bounded time on a copy of its seed corpus; a crash, a hang or a sanitizer
# finding fails the run and leaves the input in build-fuzz/artifacts/.
run_fuzzers() {
    local seconds=$1 name status=0
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKORVA_FUZZ=ON >/dev/null
    local targets=()
    for name in fuzz/corpus/*/; do
        name=$(basename "$name")
        targets+=("fuzz_$name")
    done
    cmake --build build-fuzz --target "${targets[@]}"
    mkdir -p build-fuzz/artifacts
    for name in fuzz/corpus/*/; do
        name=$(basename "$name")
        local work="build-fuzz/corpus/$name"
        mkdir -p "$work"
        echo "fuzz_$name: ${seconds}s"
        if ! QT_QPA_PLATFORM=offscreen "build-fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 \
                -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/${name}-" \
                "$work" "fuzz/corpus/$name" >"build-fuzz/fuzz_$name.log" 2>&1; then
            tail -n 40 "build-fuzz/fuzz_$name.log" >&2
            echo "test.sh: fuzz_$name failed; the input is in build-fuzz/artifacts/" >&2
            status=1
        else
            grep -E "stat::number_of_executed_units|cov:" "build-fuzz/fuzz_$name.log" | tail -n 2
        fi
    done
    return $status
}
