select :a, ':b', /* :c */ x -- :d
 from t where y = :a and z = :E_1