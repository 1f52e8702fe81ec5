# bash completion for vantor8-cli: commands, their options, option values,
# serial port devices and files.

_vantor8_cli_devices() {
    local d
    for d in /dev/ttyS* /dev/ttyUSB* /dev/ttyACM* /dev/serial/by-id/* /dev/pts/[0-9]*; do
        [[ -e $d ]] && printf '%s\n' "$d"
    done
}

_vantor8_cli() {
    local cur prev words cword
    if declare -F _init_completion >/dev/null; then
        _init_completion -n = || return
    else
        cur=${COMP_WORDS[COMP_CWORD]}
        prev=${COMP_WORDS[COMP_CWORD-1]}
        words=("${COMP_WORDS[@]}")
        cword=$COMP_CWORD
    fi

    local commands="monitor record ports export info decode demo vlink linesim text prog stationsim"
    if ((cword == 1)); then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi
    local command=${words[1]}

    local session="--sete --log --filter --format --time --json --start-telegram --start-list
        --duration --data-dir --com1 --com2 --port --baud --parity --data-bits --stop-bits
        --emulate --stations --mode --traffic --hd --station-byte --save-sete --no-status
        --daily --status-interval --config --help"
    local opts
    case $command in
        monitor | record) opts=$session ;;
        ports) opts="--json --port --data-dir --help" ;;
        export) opts="--out --json --lg8 --pcap --format --time --filter --lang --help" ;;
        info) opts="--help" ;;
        decode) opts="--mode --station-byte --hd --format --time --json --lang --help" ;;
        demo) opts="--duration --format --time --json --log --help" ;;
        vlink) opts="--link1 --link2 --baud --drop-every --flip-every --duration --help" ;;
        linesim) opts="--port --peer --hd --corrupt-every --duration --help" ;;
        text) opts="--lang --help" ;;
        prog) opts="--port --com --lang --yes --test --help" ;;
        stationsim) opts="--port --fwp --fault --help" ;;
        *) return ;;
    esac

    case $prev in
        --com1 | --com2 | --link1 | --link2 | --peer)
            COMPREPLY=($(compgen -W "0 $(_vantor8_cli_devices)" -- "$cur"))
            return ;;
        --port)
            if [[ $command == monitor || $command == record || $command == ports ]]; then
                return  # N=DEVICE
            fi
            COMPREPLY=($(compgen -W "$(_vantor8_cli_devices)" -- "$cur"))
            return ;;
        --parity) COMPREPLY=($(compgen -W "none even odd mark space" -- "$cur")); return ;;
        --emulate) COMPREPLY=($(compgen -W "off central outstation" -- "$cur")); return ;;
        --traffic) COMPREPLY=($(compgen -W "spontaneous polling" -- "$cur")); return ;;
        --mode) COMPREPLY=($(compgen -W "0 1 2" -- "$cur")); return ;;
        --baud)
            COMPREPLY=($(compgen -W "50 75 100 110 150 200 300 600 1200 2400 4800 9600 19200 38400" -- "$cur"))
            return ;;
        --data-bits) COMPREPLY=($(compgen -W "5 6 7 8" -- "$cur")); return ;;
        --stop-bits) COMPREPLY=($(compgen -W "1 2" -- "$cur")); return ;;
        --format) COMPREPLY=($(compgen -W "2 3 4 5 6 7 8" -- "$cur")); return ;;
        --time | --daily) COMPREPLY=($(compgen -W "on off" -- "$cur")); return ;;
        --station-byte) COMPREPLY=($(compgen -W "on off" -- "$cur")); return ;;
        --hd) COMPREPLY=($(compgen -W "2 4 6" -- "$cur")); return ;;
        --lang) COMPREPLY=($(compgen -W "ger usa" -- "$cur")); return ;;
        --data-dir) COMPREPLY=($(compgen -d -- "$cur")); return ;;
        --log | --lg8) COMPREPLY=($(compgen -f -X '!*.lg8' -- "$cur") $(compgen -d -- "$cur")); return ;;
        --sete | --save-sete) COMPREPLY=($(compgen -f -X '!*.se8' -- "$cur") $(compgen -d -- "$cur")); return ;;
        --filter | --out | --pcap | --fwp | --config) COMPREPLY=($(compgen -f -- "$cur")); return ;;
        --duration | --start-telegram | --start-list | --stations | --drop-every | --flip-every | \
            --corrupt-every | --fault | --status-interval)
            return ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$opts" -- "$cur"))
        return
    fi
    case $command in
        monitor | record) COMPREPLY=($(compgen -W "$(_vantor8_cli_devices)" -- "$cur")) ;;
        export | info) COMPREPLY=($(compgen -f -X '!*.lg8' -- "$cur") $(compgen -d -- "$cur")) ;;
        prog) COMPREPLY=($(compgen -W "read write compare show params" -- "$cur") $(compgen -f -- "$cur")) ;;
    esac
}

complete -F _vantor8_cli vantor8-cli
